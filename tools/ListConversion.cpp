#include "tools/ListConversion.h"

#include <QLocale>
#include <cmath>
#include <limits>
#include <optional>

namespace tandemo {

namespace {

// The starting position typed in the box as a 32-bit whole number; nothing
// when it is not a number or does not fit.
std::optional<qint32> ReadStart(const QString& text) {
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    const double rounded = std::nearbyint(value);  // half to even, the default rounding mode
    if (rounded < double(std::numeric_limits<qint32>::min()) ||
        rounded > double(std::numeric_limits<qint32>::max())) {
        return std::nullopt;
    }
    return qint32(rounded);
}

// The percent-encoding of the letters that the special-character option
// converts, or nullptr for a character that stays as it is.
const char16_t* Encoded(char16_t c) {
    switch (c) {
        case u' ':
            return u"%20";
        case u'â':
            return u"%C3%A2";
        case u'ê':
            return u"%C3%AA";
        case u'î':
            return u"%C3%AE";
        case u'ô':
            return u"%C3%B4";
        case u'û':
            return u"%C3%BB";
        case u'é':
            return u"%C3%A9";
        case u'è':
            return u"%C3%A8";
        case u'à':
            return u"%C3%A0";
        case u'ç':
            return u"%C3%A7";
        case u'ù':
            return u"%C3%B9";
        case u'ä':
            return u"%C3%A4";
        case u'ë':
            return u"%C3%AB";
        case u'ï':
            return u"%C3%AF";
        case u'ü':
            return u"%C3%BC";
        default:
            return nullptr;
    }
}

// One pass over the text for both replacements: no replacement brings in a
// character that another one would replace, so this equals replacing each in turn.
QString EncodeSpecial(const QString& text, bool slashes) {
    QString out;
    out.reserve(text.size() + text.size() / 4 + 8);
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (const char16_t* code = Encoded(c)) {
            out += QStringView(code);
        } else if (slashes && c == u'\\') {
            out += QLatin1Char('/');
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace

QString ConvertListPath(const QString& path, const ListConversion& options, bool* startCorrected) {
    if (startCorrected) {
        *startCorrected = false;
    }
    QString t = path;
    if (options.form == ListPathForm::NameOnly) {
        const qsizetype cut =
            std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
        t = path.mid(cut + 1);
    } else if (options.form == ListPathForm::FromStart) {
        const std::optional<qint32> read = ReadStart(options.start);
        qint32 n = read.value_or(1);
        if (n < 1 || (!read && !options.start.isEmpty())) {
            n = 1;
            if (startCorrected) {
                *startCorrected = true;
            }
        }
        t = n - 1 < t.size() ? t.mid(n - 1) : QString();
    }
    if (options.addPrefix) {
        t = options.prefix + t;
    }
    if (options.special) {
        return EncodeSpecial(t, options.slashes);
    }
    if (options.slashes) {
        t.replace(QLatin1Char('\\'), QLatin1Char('/'));
    }
    return t;
}

}  // namespace tandemo
