#include "common/TextFormat.h"

#include "common/FileSystem.h"

#include <QLocale>
#include <cmath>

namespace tandemo {

namespace {

constexpr double kKilo = 1024.0;
constexpr double kMega = 1024.0 * 1024.0;
constexpr double kGiga = 1024.0 * 1024.0 * 1024.0;

// Far beyond any duration we measure; keeps the integer conversions defined.
constexpr double kMaxSeconds = 1e12;

QString TwoDigits(qint64 value) {
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

}  // namespace

QString FormatSize(double size) {
    const QLocale locale;
    if (size > kGiga) {
        return locale.toString(size / kGiga, 'f', 2) + QStringLiteral(" Go");
    }
    if (size > kMega) {
        return locale.toString(size / kMega, 'f', 2) + QStringLiteral(" Mo");
    }
    if (size > kKilo) {
        return locale.toString(size / kKilo, 'f', 2) + QStringLiteral(" Ko");
    }
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(size, 'g', QLocale::FloatingPointShortest) + QStringLiteral(" octets");
}

QString GetFreeSpaceText(const QString& path) {
    return FormatSize(static_cast<double>(FreeSpace(path)));
}

QString SecondesToTime(double seconds, bool roundTo5) {
    if (!std::isfinite(seconds) || seconds < 0) {
        seconds = 0;
    }
    if (seconds > kMaxSeconds) {
        seconds = kMaxSeconds;
    }
    if (roundTo5) {
        // Nearest multiple of five, a half going up.
        seconds = std::floor((2 * seconds + 5) / 10) * 5;
    }

    if (seconds > 59) {
        qint64 h = static_cast<qint64>(std::floor(seconds / 3600));
        const double rest = seconds - 3600.0 * static_cast<double>(h);
        qint64 m = static_cast<qint64>(std::floor(rest / 60));
        // Rounded to the nearest whole second, a half going to the even neighbour.
        qint64 s = static_cast<qint64>(std::nearbyint(rest - 60.0 * static_cast<double>(m)));
        // Rounding can reach 60 seconds: carry it so that "60sec" never shows.
        if (s >= 60) {
            s -= 60;
            ++m;
        }
        if (m >= 60) {
            m -= 60;
            ++h;
        }
        QString text;
        if (h > 0) {
            text = QString::number(h) + QStringLiteral("h ");
        }
        return text + TwoDigits(m) + QStringLiteral("min ") + TwoDigits(s) + QStringLiteral("sec");
    }

    if (roundTo5) {
        return QString::number(static_cast<qint64>(seconds)) + QStringLiteral("sec");
    }
    // Cut (not rounded) to hundredths. The small margin keeps a value such as
    // 0.29, stored as 0.28999..., from losing a hundredth.
    const qint64 hundredths = static_cast<qint64>(std::floor(seconds * 100 + 1e-6));
    const qint64 fraction = hundredths % 100;
    const int decimals = fraction == 0 ? 0 : (fraction % 10 == 0 ? 1 : 2);
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(static_cast<double>(hundredths) / 100, 'f', decimals) +
           QStringLiteral(" sec ");
}

}  // namespace tandemo
