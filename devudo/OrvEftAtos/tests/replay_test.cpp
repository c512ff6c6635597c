// Damaged and random input replayed through the decoders: they may refuse it,
// but never crash, hang or read past the end (the ASan build checks the last).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "OrvEftAtos/KissProtocol.h"
#include "OrvEftAtos/VicMessage.h"
#include "kiss_terminal.h"

namespace {

using Dralo::t_Bytes;

// A valid message of a random shape: any set of known fields with data of
// the right size, so mutations land in every part of the layout.
t_Bytes RandomMessage(std::mt19937& rng) {
    Dralo::t_VeldNrs velden;
    std::uniform_int_distribution<int> nr(2, 179);
    const int count = std::uniform_int_distribution<int>(0, 8)(rng);
    for (int i = 0; i < count; ++i)
        if (Dralo::FindFieldDef(nr(rng))) velden.insert(nr(rng));
    velden.erase(65);
    velden.erase(129);
    t_Bytes msg = {1, 7, 'P', 'D'};
    t_Bytes bitmap = Dralo::MakeBitmap(velden);
    if (bitmap.empty()) bitmap.assign(8, 0);
    msg.insert(msg.end(), bitmap.begin(), bitmap.end());
    std::uniform_int_distribution<int> byte(0, 255);
    for (int n : velden) {
        const Dralo::t_VeldDefinitie* d = Dralo::FindFieldDef(n);
        if (!d) continue;
        int size = 0;
        switch (d->Type) {
            case 0:
                size = d->Lengte;
                break;
            case 1:
                size = (d->Lengte + 7) / 8;
                break;
            case 2:
            case 3:
                size = (d->Lengte + 1) / 2;
                break;
            case 4:
                msg.push_back(0x05);
                size = 5;
                break;
            case 5:
                msg.push_back(0x00);
                msg.push_back(0x06);
                size = 6;
                break;
            case 6:
                size = 7;
                break;
        }
        for (int i = 0; i < size; ++i) msg.push_back(static_cast<unsigned char>(byte(rng)));
    }
    return msg;
}

void Damage(t_Bytes& msg, std::mt19937& rng) {
    std::uniform_int_distribution<int> kind(0, 4);
    std::uniform_int_distribution<int> byte(0, 255);
    if (msg.empty()) return;
    std::uniform_int_distribution<size_t> pos(0, msg.size() - 1);
    switch (kind(rng)) {
        case 0:
            msg[pos(rng)] = static_cast<unsigned char>(byte(rng));
            break;
        case 1:
            msg.resize(pos(rng));
            break;
        case 2:
            msg.insert(msg.begin() + static_cast<long>(pos(rng)), static_cast<unsigned char>(byte(rng)));
            break;
        case 3:
            msg[pos(rng)] |= 0x80;  // a continuation bit or a large count
            break;
        default:
            break;
    }
}

TEST(Replay, ParseRefusesDamagedMessagesCleanly) {
    std::mt19937 rng(20261217);
    int refused = 0, decoded = 0;
    for (int i = 0; i < 20000; ++i) {
        t_Bytes msg = RandomMessage(rng);
        const int hits = std::uniform_int_distribution<int>(0, 3)(rng);
        for (int h = 0; h < hits; ++h) Damage(msg, rng);
        // An exact-size copy, so a read past the end is a read past the block.
        const t_Bytes exact(msg.begin(), msg.end());
        try {
            Dralo::ParsePacket().Parse(exact);
            ++decoded;
        } catch (const Dralo::EVic&) {
            ++refused;
        }
    }
    EXPECT_GT(decoded, 1000);
    EXPECT_GT(refused, 1000);
}

TEST(Replay, LinkSurvivesRandomBytesAndDamagedFrames) {
    using kisstest::Bytes;
    zttest::PtyTerminal term(8);
    Dralo::KissProtocol link;
    link.SetTimeOuts(5, 0, 20, 2, 150, 300);
    std::thread reset([&] {
        kisstest::ReadFrame(term);
        term.Write(Bytes({0x06, 0xFF}));
    });
    ASSERT_TRUE(link.Init(8, 9600, ""));
    reset.join();

    std::mt19937 rng(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string stream;
    for (int i = 0; i < 400; ++i) {
        t_Bytes msg = RandomMessage(rng);
        std::string frame = kisstest::TerminalFrame(i % 255, std::string(msg.begin(), msg.end()));
        std::string junk(static_cast<size_t>(std::uniform_int_distribution<int>(0, 40)(rng)), '\0');
        for (char& c : junk) c = static_cast<char>(byte(rng));
        if (i % 3 == 0) frame[std::uniform_int_distribution<size_t>(0, frame.size() - 1)(rng)] ^= 0x5A;
        if (i % 7 == 0) frame.resize(frame.size() / 2);
        stream += junk + frame;
    }
    const std::string last = "\x01\x07PS" + std::string(8, '\0');
    stream += kisstest::TerminalFrame(200, last);

    std::atomic<bool> done{false};
    std::thread player([&] {
        for (size_t at = 0; at < stream.size(); at += 512) term.Write(stream.substr(at, 512));
        // A cut frame before it can swallow the last frame: like a terminal,
        // send it again until it is acknowledged.
        std::string replies;
        while (!done && replies.find("\x06\xC8") == std::string::npos) {
            term.Write(kisstest::TerminalFrame(200, last));
            replies += term.ReadAll(100);
        }
        while (!done) term.ReadAll(20);
    });
    bool sawLast = false;
    auto start = std::chrono::steady_clock::now();
    while (!sawLast && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        std::vector<unsigned char> out;
        if (link.GetData(out) != 4) continue;
        try {
            Dralo::ParsePacket().Parse(out);
            sawLast = out == std::vector<unsigned char>(last.begin(), last.end());
        } catch (const Dralo::EVic&) {
        }
    }
    done = true;
    player.join();
    EXPECT_TRUE(sawLast) << "the good frame after the noise arrives";
}

}  // namespace
