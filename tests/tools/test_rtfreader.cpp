#include <QtTest>

#include "tools/RtfReader.h"

using namespace tandemo;

namespace {

// The body of the reader's HTML, between the first "<p>" and the last "</p>".
QString Body(const QByteArray& rtf) {
    const QString html = RtfToHtml(rtf);
    // The +3 skips the "<p>" itself. lastIndexOf keeps a multi-paragraph body whole, with the
    // inner "</p>\n<p>" included.
    const qsizetype start = html.indexOf(QStringLiteral("<p>")) + 3;
    const qsizetype end = html.lastIndexOf(QStringLiteral("</p>"));
    return html.mid(start, end - start);
}

}  // namespace

class TestRtfReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void read_data() {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("body");
        QTest::newRow("text") << QByteArray("{\\rtf1\\ansi Bonjour}") << "Bonjour";
        // Font, color and \* groups add no text, so only the "z" that follows them remains.
        QTest::newRow("tables skipped")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0 Lucida;}}{\\colortbl;\\red0;}{\\*\\x y}z}")
            << "z";
        QTest::newRow("paragraphs") << QByteArray("{\\rtf1 a\\par b\\par}") << "a</p>\n<p>b";
        // Closing a group ends the bold or italic opened inside it. \b0 ends a \b set outside any
        // group.
        QTest::newRow("bold and italic in groups")
            << QByteArray("{\\rtf1 {\\b g}{\\i i}\\b x\\b0 y}") << "<b>g</b><i>i</i><b>x</b>y";
        QTest::newRow("plain") << QByteArray("{\\rtf1\\b\\i a\\plain b}") << "<b><i>a</i></b>b";
        QTest::newRow("hex") << QByteArray("{\\rtf1 caract\\'e8re \\'80}")
                             << QStringLiteral("caractère €");
        QTest::newRow("unicode with its stand-in")
            << QByteArray("{\\rtf1 \\u233?t\\uc2\\u8364??x}") << QStringLiteral("ét€x");
        QTest::newRow("negative unicode")
            << QByteArray("{\\rtf1\\u-4064?}") << QStringLiteral("\uF020");
        // RTF escapes give literal braces and a backslash, and the HTML specials <, > and & come
        // out as entities.
        QTest::newRow("escapes and markup")
            << QByteArray("{\\rtf1 \\{a\\}\\\\<b>&}") << "{a}\\&lt;b&gt;&amp;";
        QTest::newRow("tab and line") << QByteArray("{\\rtf1 a\\tab b\\line c}") << "a&#9;b<br>c";
        QTest::newRow("source line ends ignored") << QByteArray("{\\rtf1 a\r\nb}") << "ab";
        // Bad input is read as it comes.
        QTest::newRow("unbalanced closing") << QByteArray("}}a}{") << "a";
        QTest::newRow("unbalanced opening") << QByteArray("{{{{\\b a") << "<b>a</b>";
        QTest::newRow("cut control word") << QByteArray("{\\rtf1 a\\") << "a";
        QTest::newRow("cut word and number") << QByteArray("a\\u233") << QStringLiteral("aé");
        QTest::newRow("hex without digits") << QByteArray("a\\'zb\\'4") << "azb4";
        // A number too large for any character gives U+FFFD. The space ends the word and the
        // following "?" is skipped as the fallback, leaving x.
        QTest::newRow("huge unicode")
            << QByteArray("\\u99999999999999999999 ?x") << QStringLiteral("\uFFFDx");
        // 55357 is 0xD83D, a lone high surrogate, so it is replaced by U+FFFD.
        QTest::newRow("surrogate replaced") << QByteArray("\\u55357?") << QStringLiteral("\uFFFD");
        // The expectation keeps 68 of the 100 letters as text, so the reader takes 32 of them as
        // the control word.
        QTest::newRow("long control word") << QByteArray("\\") + QByteArray(100, 'a') + " z"
                                           << QString(68, QLatin1Char('a')) + " z";
        QTest::newRow("control characters dropped") << QByteArray("a\x01\x02z") << "az";
    }
    void read() {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, body);
        QCOMPARE(Body(rtf), body);
    }

    void emptyInput() { QVERIFY(RtfToHtml(QByteArray()).contains(QStringLiteral("<p></p>"))); }
};

QTEST_GUILESS_MAIN(TestRtfReader)
#include "test_rtfreader.moc"
