/*
 * Turns a stat result into attribute bits and those bits into a four-character text.
 * AttributesFromStat follows a symbolic link only as far as the target stat the caller passes in.
 * AttributeText maps every bit combination onto one of 16 strings that are built on the first call
 * and then shared.
 */
#include "common/FileAttributes.h"

#include <sys/stat.h>

#include <array>

namespace tandemo {

namespace {

// Index 0..15 of the shared texts: bit 3 for D, then R, H, S in bits 0..2.
int TextIndex(quint32 attributes) {
    // Moves faDirectory (0x10) down to 0x08, so that faDirectory|faHidden (0x12) gives index 10,
    // whose text is "D_H_".
    return static_cast<int>((attributes & 0x07u) | ((attributes & faDirectory) ? 0x08u : 0u));
}

std::array<QString, 16> BuildTexts() {
    std::array<QString, 16> texts;
    for (int i = 0; i < 16; ++i) {
        QString t(4, QLatin1Char('_'));
        if (i & 0x08) {
            t[0] = QLatin1Char('D');
        }
        if (i & faReadOnly) {
            t[1] = QLatin1Char('R');
        }
        if (i & faHidden) {
            t[2] = QLatin1Char('H');
        }
        if (i & faSystem) {
            t[3] = QLatin1Char('S');
        }
        texts[static_cast<size_t>(i)] = t;
    }
    return texts;
}

}  // namespace

quint32 AttributesFromStat(const struct stat& st, bool hiddenName, const struct stat* target) {
    quint32 attributes = hiddenName ? quint32(faHidden) : 0u;
    // A link with no target stat keeps only the hidden bit from its name.
    if (S_ISLNK(st.st_mode) && target == nullptr) {
        return attributes;
    }
    const mode_t mode = S_ISLNK(st.st_mode) ? target->st_mode : st.st_mode;
    if (S_ISDIR(mode)) {
        attributes |= faDirectory;
    } else if (!S_ISREG(mode)) {
        attributes |= faSystem;
    }
    // For example, mode 0444 has no owner write bit, so the entry is read-only.
    if ((mode & S_IWUSR) == 0) {
        attributes |= faReadOnly;
    }
    return attributes;
}

const QString& AttributeText(quint32 attributes) {
    // A function-local static, so the table is built once, on the first call.
    static const std::array<QString, 16> texts = BuildTexts();
    return texts[static_cast<size_t>(TextIndex(attributes))];
}

}  // namespace tandemo
