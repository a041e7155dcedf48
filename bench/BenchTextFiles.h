#pragma once

// The generated texts of the text tools' benchmark and the digests that
// check what each side left: deterministic French text with accents, and
// every file of a tree with a digest of its bytes.

#include <sys/stat.h>
#include <QtGlobal>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "BenchChecks.h"

namespace tandemo::bench {

inline quint64 g_seed = 0x2545F4914F6CDD1Dull;
inline quint64 NextRandom() {
    g_seed ^= g_seed << 13;
    g_seed ^= g_seed >> 7;
    g_seed ^= g_seed << 17;
    return g_seed;
}

inline const char* const kWords[] = {
    "le",      "la",          "les",     "des",     "été",     "hiver", "élève", "forêt",
    "château", "garçon",      "où",      "déjà",    "très",    "près",  "côté",  "fenêtre",
    "reçu",    "numéro",      "société", "adresse", "montant", "payé",  "réglé", "échéance",
    "client",  "fournisseur", "Paris",   "Lyon",    "Genève",  "ça",    "œuvre", "Noël",
    "total",   "général",     "facture", "remise",  "à",       "et",    "de",    "pour"};

inline std::string MakeText(size_t size, bool crlf, int serial) {
    std::string text;
    text.reserve(size + 64);
    size_t lineLength = 0;
    while (text.size() < size) {
        const char* word = kWords[NextRandom() % (sizeof kWords / sizeof kWords[0])];
        text += word;
        lineLength += std::char_traits<char>::length(word);
        if (lineLength > 60 + NextRandom() % 20) {
            text += crlf ? "\r\n" : "\n";
            lineLength = 0;
        } else {
            text += ' ';
        }
    }
    // About one file in ten holds a search text, somewhere in the middle.
    if (serial % 10 == 3 || serial % 10 == 7) {
        const size_t at = text.size() / 2;
        text.insert(at, serial % 10 == 3 ? " Total général " : " Facture impayée ");
    }
    return text;
}

// The lines of a file, as a set.
inline std::set<std::string> Lines(const std::string& path) {
    std::set<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        lines.insert(line);
    }
    return lines;
}

// Every file below `folder` with a digest of its bytes, by path relative to
// `folder`; folders with an empty mark. Two trees with the same digests hold
// the same items with the same bytes.
inline void TreeDigest(const std::string& folder, const std::string& relative,
                       std::map<std::string, size_t>& digest) {
    std::vector<std::string> names;
    FolderNames(folder + relative, names);
    for (const std::string& name : names) {
        const std::string path = relative + '/' + name;
        struct stat st;
        if (::lstat((folder + path).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            digest[path + '/'] = 0;
            TreeDigest(folder, path, digest);
            continue;
        }
        std::ifstream in(folder + path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        digest[path] = std::hash<std::string_view>{}(bytes) ^ bytes.size();
    }
}

inline std::map<std::string, size_t> TreeDigest(const std::string& folder) {
    std::map<std::string, size_t> digest;
    TreeDigest(folder, "", digest);
    return digest;
}

// The first difference between two digests, for the error text.
inline std::string FirstDifference(const std::map<std::string, size_t>& a,
                                   const std::map<std::string, size_t>& b) {
    for (const auto& [path, hash] : a) {
        const auto other = b.find(path);
        if (other == b.end()) {
            return path + " only on the project's side";
        }
        if (other->second != hash) {
            return path + " differs";
        }
    }
    for (const auto& entry : b) {
        if (!a.count(entry.first)) {
            return entry.first + " only on the reference's side";
        }
    }
    return {};
}

}  // namespace tandemo::bench
