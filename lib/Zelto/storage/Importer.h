#pragma once
// Reads the import files of suppliers, data collectors and other branches
// line by line and splits each line into fields: delimited lines (a
// separator, and a qualifier that encloses text fields) or fixed-width
// records. The file is read as text: a CR directly before an LF is dropped,
// every other byte is an ordinary character.
#include <cstdint>
#include <cstdio>
#include <deque>
#include <vector>

#include "rtl/AnsiString.h"

namespace ztlib {

enum t_BestandsType : int {
    BT_VAST = 0,        // fixed-width fields
    BT_GESCHEIDEN = 1,  // delimited fields
};

class Importer {
public:
    // What GetChar and PeekChar answer at the end of the file.
    static constexpr int EINDE = -1;

    Importer() = default;
    ~Importer();
    Importer(const Importer&) = delete;
    Importer& operator=(const Importer&) = delete;

    // Starts a new reading; false when the file cannot be opened.
    bool Open(const AnsiString& fileName);
    void SetBestandsType(t_BestandsType type) { m_Type = type; }
    void SetBestandsType(int type) { m_Type = static_cast<t_BestandsType>(type); }
    void SetScheidingsTeken(char c) { m_Scheiding = c; }
    // 0: fields are never enclosed.
    void SetTekstIndicator(char c) { m_Indicator = c; }
    void SetVeldBreedtes(const std::vector<int>& breedtes) { m_Breedtes = breedtes; }

    // The next line into velden; false (and the file closed) when there is
    // none.
    bool GetNextRegel(std::vector<AnsiString>& velden);
    bool GetNextRegelVast(std::vector<AnsiString>& velden);
    bool GetNextRegelGescheiden(std::vector<AnsiString>& velden);
    // 0 a field, 1 end of file before a field, 2 end of line, 3 no file or
    // an enclosed field that ran into the end of the file.
    int GetField(AnsiString& veld);

    // A byte 0..255, or EINDE.
    int GetChar();
    int PeekChar();
    void PutBack(int c);

    // Bytes of the file read so far (0 without a file).
    int64_t GetFilePos() const;
    int64_t GetFileSize() const { return m_FileSize; }
    const AnsiString& GetFileName() const { return m_FileName; }

private:
    int ReadFile();
    void Close();

    std::FILE* m_File = nullptr;
    AnsiString m_FileName;
    int64_t m_FileSize = 0;
    t_BestandsType m_Type = BT_GESCHEIDEN;
    std::vector<int> m_Breedtes;
    char m_Scheiding = ',';
    char m_Indicator = '"';
    std::deque<int> m_LookAhead;
};

}  // namespace ztlib
