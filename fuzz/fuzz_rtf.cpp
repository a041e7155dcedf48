// libFuzzer target: the help file's RTF reader on any bytes.
#include <cstddef>
#include <cstdint>

#include "tools/RtfReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray rtf(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString html = tandemo::RtfToHtml(rtf);
    // Every input character gives at most a few output characters.
    if (html.size() > 64 + 16 * rtf.size() + 4096) {
        __builtin_trap();
    }
    return 0;
}
