/*
 * Drives ConvertListPath, which turns one file path into one line of a saved list, through a table
 * of paths and ListConversion options. It runs under a French default locale so that decimal
 * commas parse. Each row gives the path form, the start text, an optional prefix, the slash and
 * special-character flags, the expected text, and whether the start had to be corrected. convert
 * copies each row into a ListConversion and checks both the returned text and the correction flag.
 */
#include <QLocale>
#include <QtTest>

#include "tools/ListConversion.h"

using namespace tandemo;

namespace {

// Same sample as in the dialog tests, so the pinned preview row below matches what the dialog
// shows.
const QString kSample = QStringLiteral("C:\\Documents and Settings\\moi\\Forêt d'été.doc");

}  // namespace

class TestListConversion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The "2,6" and "2,5" rows need a locale that uses the comma as its decimal separator.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    void convert_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("prefix");  // empty: no prefix
        QTest::addColumn<bool>("slashes");
        QTest::addColumn<bool>("special");
        QTest::addColumn<QString>("expected");
        // corrected means the start text could not be used and 1 was taken instead.
        QTest::addColumn<bool>("corrected");
        // The forms are stored as int because the data column is typed int; convert turns them
        // back with ListPathForm(form).
        const int asIs = int(ListPathForm::AsIs);
        const int nameOnly = int(ListPathForm::NameOnly);
        const int fromStart = int(ListPathForm::FromStart);
        QTest::newRow("defaults: the sample unchanged") << kSample << asIs << "1"
                                                        << "" << false << false << kSample << false;
        // This is the result livePreview expects with slashes and special characters on, which
        // keeps the dialog and the converter in step.
        QTest::newRow("the pinned preview")
            << kSample << asIs << "1"
            << "" << true << true
            << "C:/Documents%20and%20Settings/moi/For%C3%AAt%20d'%C3%A9t%C3%A9.doc" << false;
        QTest::newRow("slashes alone")
            << kSample << asIs << "1"
            << "" << true << false << "C:/Documents and Settings/moi/Forêt d'été.doc" << false;
        QTest::newRow("the prefix is converted too")
            << "/a b/c.txt" << asIs << "1"
            << "http://x y\\" << true << true << "http://x%20y//a%20b/c.txt" << false;
        QTest::newRow("prefix without conversions")
            << "/a b" << asIs << "1"
            << "http://" << false << false << "http:///a b" << false;
        // Each of the fourteen lower-case accented letters becomes the percent-encoding of its two
        // UTF-8 bytes.
        QTest::newRow("all fourteen letters")
            << "âêîôûéèàçùäëïü" << asIs << "1"
            << "" << false << true
            << "%C3%A2%C3%AA%C3%AE%C3%B4%C3%BB%C3%A9%C3%A8%C3%A0%C3%A7%C3%B9%C3%A4%C3%AB%C3%AF%C3%"
               "BC"
            << false;
        // Only those fourteen letters and the space are encoded; upper-case letters, other accents
        // and a literal % pass through unchanged.
        QTest::newRow("upper case, other accents and % stay")
            << "ÉÈÀ õ ñ ÿ 100%.txt" << asIs << "1"
            << "" << false << true << "ÉÈÀ%20õ%20ñ%20ÿ%20100%.txt" << false;
        QTest::newRow("name only, Windows sample")
            << kSample << nameOnly << "1"
            << "" << false << false << "Forêt d'été.doc" << false;
        QTest::newRow("name only, Linux path") << "/home/moi/notes.txt" << nameOnly << "1"
                                               << "" << false << false << "notes.txt" << false;
        QTest::newRow("name only, the later separator") << "/home/a\\b/c\\d.txt" << nameOnly << "1"
                                                        << "" << false << false << "d.txt" << false;
        QTest::newRow("name only, no separator") << "plain.txt" << nameOnly << "1"
                                                 << "" << false << false << "plain.txt" << false;
        // Characters are counted from 1: in '/home/moi/a.txt' character 7 is the 'm' of moi.
        QTest::newRow("from character 7") << "/home/moi/a.txt" << fromStart << "7"
                                          << "" << false << false << "moi/a.txt" << false;
        QTest::newRow("from the last character") << "/abc" << fromStart << "4"
                                                 << "" << false << false << "c" << false;
        // A start one past the end gives an empty line and is not reported as an error.
        QTest::newRow("start past the end") << "/abc" << fromStart << "5"
                                            << "" << false << false << "" << false;
        // Past the end with a prefix leaves only the prefix.
        QTest::newRow("start past the end, with a prefix")
            << "/abc" << fromStart << "99"
            << "http://" << false << false << "http://" << false;
        // An unusable start falls back to 1, which keeps the whole path, and it sets the flag.
        QTest::newRow("0 corrected to 1") << "/abc" << fromStart << "0"
                                          << "" << false << false << "/abc" << true;
        QTest::newRow("negative corrected to 1") << "/abc" << fromStart << "-4"
                                                 << "" << false << false << "/abc" << true;
        QTest::newRow("abc corrected to 1") << "/abc" << fromStart << "abc"
                                            << "" << false << false << "/abc" << true;
        // A number beyond the int range is handled like any other unusable start.
        QTest::newRow("too large corrected to 1") << "/abc" << fromStart << "99999999999"
                                                  << "" << false << false << "/abc" << true;
        // An empty start is used as 1 but is not reported, so the field may stay empty.
        QTest::newRow("empty counts as 1, stays empty") << "/abc" << fromStart << ""
                                                        << "" << false << false << "/abc" << false;
        // 2,6 rounds to 3, and '/abcdef' from character 3 is 'bcdef'.
        QTest::newRow("a fraction rounds (French comma)")
            << "/abcdef" << fromStart << "2,6"
            << "" << false << false << "bcdef" << false;
        // 2,5 rounds to the even 2, which gives 'abcdef'.
        QTest::newRow("half rounds to even") << "/abcdef" << fromStart << "2,5"
                                             << "" << false << false << "abcdef" << false;
        // ' 3 ' is read as 3 once the blanks around it are dropped.
        QTest::newRow("blanks around the number") << "/abcdef" << fromStart << " 3 "
                                                  << "" << false << false << "bcdef" << false;
        // The start text is neither used nor checked unless FromStart is chosen, so 'abc' is not
        // corrected here.
        QTest::newRow("start ignored unless chosen") << "/abc" << asIs << "abc"
                                                     << "" << false << false << "/abc" << false;
    }
    void convert() {
        QFETCH(QString, path);
        QFETCH(int, form);
        QFETCH(QString, start);
        QFETCH(QString, prefix);
        QFETCH(bool, slashes);
        QFETCH(bool, special);
        QFETCH(QString, expected);
        QFETCH(bool, corrected);
        ListConversion options;
        options.form = ListPathForm(form);
        options.start = start;
        options.addPrefix = !prefix.isEmpty();
        options.prefix = prefix;
        options.slashes = slashes;
        options.special = special;
        // Starts at the opposite of the expected value, so the test fails if ConvertListPath never
        // writes the flag.
        bool wasCorrected = !corrected;
        QCOMPARE(ConvertListPath(path, options, &wasCorrected), expected);
        QCOMPARE(wasCorrected, corrected);
    }
};

// No widgets are built, so the main without a GUI is enough.
QTEST_GUILESS_MAIN(TestListConversion)
#include "test_listconversion.moc"
