/*
 * Makes ICU sort keys in the order of FrenchCollator. One collator, opened on first use with the
 * same settings, serves AppendFrenchSortKey, and each FrenchKeyMaker clones it so that its thread
 * has a collator of its own. Both append keys through AppendKey. When the collator cannot be
 * opened or cloned, no key is made and 0 is returned.
 */
#include "common/CollationKey.h"

#include <unicode/ucol.h>

#include <memory>

namespace tandemo {

namespace {

struct CollatorCloser {
    void operator()(UCollator* c) const { ucol_close(c); }
};

// The settings that QCollator gives the French collator with letter case
// ignored (see FrenchCollator): normalisation on, secondary strength (accents
// count, case does not), no numeric ordering, punctuation not ignorable.
UCollator* FrenchIcuCollator() {
    // Opened once; on any failure the pointer stays empty, so every caller receives null and makes
    // no key.
    static const std::unique_ptr<UCollator, CollatorCloser> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* c = ucol_open("fr", &status);
        if (U_FAILURE(status)) {
            return std::unique_ptr<UCollator, CollatorCloser>();
        }
        ucol_setAttribute(c, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
        ucol_setAttribute(c, UCOL_STRENGTH, UCOL_SECONDARY, &status);
        ucol_setAttribute(c, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
        ucol_setAttribute(c, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
        if (U_FAILURE(status)) {
            ucol_close(c);
            return std::unique_ptr<UCollator, CollatorCloser>();
        }
        return std::unique_ptr<UCollator, CollatorCloser>(c);
    }();
    return collator.get();
}

// Appends the key of `length` units to `out` with `collator`.
size_t AppendKey(UCollator* collator, const UChar* units, int32_t length,
                 std::vector<unsigned char>& out) {
    if (collator == nullptr) {
        return 0;
    }
    const size_t start = out.size();
    // A first guess of 4 bytes per unit plus 16: 10 units try 56 bytes. When that room is too
    // short, ucol_getSortKey still returns the full length, so the next pass gets exactly that
    // room.
    size_t room = static_cast<size_t>(length) * 4 + 16;
    for (;;) {
        out.resize(start + room);
        const int32_t needed = ucol_getSortKey(collator, units, length, out.data() + start,
                                               static_cast<int32_t>(room));
        // A length of 0 means ICU made no key; the buffer is cut back to its length before the
        // call.
        if (needed <= 0) {
            out.resize(start);
            return 0;
        }
        if (static_cast<size_t>(needed) <= room) {
            out.resize(start + static_cast<size_t>(needed));
            return static_cast<size_t>(needed);
        }
        room = static_cast<size_t>(needed);
    }
}

}  // namespace

size_t AppendFrenchSortKey(const QString& text, std::vector<unsigned char>& out) {
    return AppendKey(FrenchIcuCollator(), reinterpret_cast<const UChar*>(text.constData()),
                     static_cast<int32_t>(text.size()), out);
}

FrenchKeyMaker::FrenchKeyMaker() {
    if (const UCollator* shared = FrenchIcuCollator()) {
        UErrorCode status = U_ZERO_ERROR;
        m_collator = ucol_clone(shared, &status);
        // A clone that reports a failure is closed if one was returned, and the maker is left
        // invalid.
        if (U_FAILURE(status) && m_collator != nullptr) {
            ucol_close(m_collator);
            m_collator = nullptr;
        }
    }
}

FrenchKeyMaker::~FrenchKeyMaker() {
    if (m_collator != nullptr) {
        ucol_close(m_collator);
    }
}

size_t FrenchKeyMaker::Append(const QChar* text, qsizetype length,
                              std::vector<unsigned char>& out) const {
    return AppendKey(m_collator, reinterpret_cast<const UChar*>(text), static_cast<int32_t>(length),
                     out);
}

}  // namespace tandemo
