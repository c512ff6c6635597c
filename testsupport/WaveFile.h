#pragma once
// A RIFF WAVE file written by hand for the sound tests: header, an optional extra chunk
// before the format, the format chunk and the data chunk.
#include <cstdint>
#include <string>

namespace zttest {

inline void PutLe(std::string& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// format 1 is PCM.
inline std::string WaveFile(unsigned format, unsigned channels, unsigned rate, unsigned bits,
                            const std::string& data, const std::string& extraChunk = "") {
    std::string body = "WAVE" + extraChunk + "fmt ";
    PutLe(body, 16, 4);
    PutLe(body, format, 2);
    PutLe(body, channels, 2);
    PutLe(body, rate, 4);
    PutLe(body, rate * channels * bits / 8, 4);
    PutLe(body, channels * bits / 8, 2);
    PutLe(body, bits, 2);
    body += "data";
    PutLe(body, static_cast<uint32_t>(data.size()), 4);
    body += data;
    std::string file = "RIFF";
    PutLe(file, static_cast<uint32_t>(body.size()), 4);
    return file + body;
}

}  // namespace zttest
