#include "Zelto/storage/Importer.h"

#include <sys/stat.h>

#include <string>

#include "system/Paths.h"

namespace ztlib {

Importer::~Importer() {
    Close();
}

void Importer::Close() {
    if (m_File) std::fclose(m_File);
    m_File = nullptr;
}

bool Importer::Open(const AnsiString& fileName) {
    m_FileName = AnsiString();
    Close();
    m_LookAhead.clear();
    m_FileSize = 0;

    std::string native;
    if (!sys::MapPath(fileName, native)) return false;
    std::FILE* f = std::fopen(native.c_str(), "rb");
    if (!f) return false;
    struct stat st;
    // A folder opens on Linux but has no bytes to read.
    if (::fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {
        std::fclose(f);
        return false;
    }
    m_File = f;
    m_FileName = fileName;
    if (std::fseek(f, 0, SEEK_END) == 0) m_FileSize = std::ftell(f);
    if (m_FileSize < 0) m_FileSize = 0;
    std::fseek(f, 0, SEEK_SET);
    return true;
}

int Importer::ReadFile() {
    if (!m_File) return EINDE;
    int c = std::fgetc(m_File);
    if (c == '\r') {
        int next = std::fgetc(m_File);
        if (next == '\n') return '\n';
        // stdio's own push-back, so that a CR right before a CR LF is seen
        // by the same test on the next read.
        if (next != EOF) std::ungetc(next, m_File);
    }
    return c == EOF ? EINDE : c;
}

int Importer::GetChar() {
    if (!m_LookAhead.empty()) {
        int c = m_LookAhead.front();
        m_LookAhead.pop_front();
        return c;
    }
    return ReadFile();
}

int Importer::PeekChar() {
    if (!m_LookAhead.empty()) return m_LookAhead.front();
    int c = ReadFile();
    if (c != EINDE) m_LookAhead.push_front(c);
    return c;
}

void Importer::PutBack(int c) {
    if (c != EINDE) m_LookAhead.push_front(c);
}

int64_t Importer::GetFilePos() const {
    if (!m_File) return 0;
    long pos = std::ftell(m_File);
    return pos < 0 ? 0 : pos;
}

int Importer::GetField(AnsiString& veld) {
    veld = AnsiString();
    if (!m_File && m_LookAhead.empty()) return 3;
    std::string& text = veld.str();
    int c = GetChar();
    if (c == EINDE) return 1;
    if (c == '\n') return 2;

    const int sep = static_cast<unsigned char>(m_Scheiding);
    const int qual = static_cast<unsigned char>(m_Indicator);
    if (m_Indicator == 0 || c != qual) {
        for (;; c = GetChar()) {
            if (c == sep) return 0;
            if (c == '\n') {
                PutBack(c);
                return 0;
            }
            if (c == EINDE) return text.empty() ? 1 : 0;
            text += static_cast<char>(c);
        }
    }
    for (;;) {
        c = GetChar();
        if (c == EINDE) return 3;
        if (c != qual) {
            text += static_cast<char>(c);
            continue;
        }
        int next = GetChar();
        if (next == qual) {
            text += static_cast<char>(qual);
            continue;
        }
        if (next != sep) PutBack(next);
        return 0;
    }
}

bool Importer::GetNextRegelGescheiden(std::vector<AnsiString>& velden) {
    if (!m_File) return false;
    velden.clear();
    for (;;) {
        AnsiString veld;
        const int r = GetField(veld);
        if (r == 0) {
            velden.push_back(std::move(veld));
            continue;
        }
        if (r == 2) return true;
        return r == 1 && !velden.empty();
    }
}

bool Importer::GetNextRegelVast(std::vector<AnsiString>& velden) {
    if (!m_File) return false;
    velden.clear();
    // A fixed-width record is one line.
    std::string regel;
    int c = GetChar();
    if (c == EINDE) return false;
    for (; c != EINDE && c != '\n'; c = GetChar()) regel += static_cast<char>(c);
    size_t pos = 0;
    for (int breedte : m_Breedtes) {
        if (pos >= regel.size()) break;
        const size_t n = breedte > 0 ? static_cast<size_t>(breedte) : 0;
        velden.emplace_back(regel.substr(pos, n));
        pos += n;
    }
    return true;
}

bool Importer::GetNextRegel(std::vector<AnsiString>& velden) {
    bool ok = false;
    if (m_Type == BT_VAST)
        ok = GetNextRegelVast(velden);
    else if (m_Type == BT_GESCHEIDEN)
        ok = GetNextRegelGescheiden(velden);
    if (!ok) Close();
    return ok;
}

}  // namespace ztlib
