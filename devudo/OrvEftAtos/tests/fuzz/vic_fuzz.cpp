// What a payment terminal sends, damaged: the bytes are cut into frames as
// the KISS link cuts its receive buffer, every frame's payload is decoded as
// a VIC message, and the bytes are decoded as one message themselves. The
// decoder may refuse any of it, but only with EVic, and the frames it cuts
// must lie within the bytes.
#include "OrvEftAtos/KissFrame.h"
#include "OrvEftAtos/VicMessage.h"
#include "testsupport/FuzzTarget.h"

namespace {

void Decodeer(const Dralo::t_Bytes& bytes) {
    try {
        Dralo::VicMessage m = Dralo::ParsePacket().Parse(bytes);
        ztfuzz::Require(m.Code.Length() == 2, "a decoded message has a two-letter code");
        ztfuzz::Require(m.Bitmap.size() % 64 == 0, "the bitmap holds whole blocks");
    } catch (const Dralo::EVic&) {
    }
}

}  // namespace

ZT_FUZZ_TARGET(vic) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    const int count = static_cast<int>(size);
    int pos = 0;
    while (pos < count) {
        Dralo::kiss::Scan s = Dralo::kiss::ScanHead(bytes + pos, count - pos);
        if (s.head == Dralo::kiss::Head::More) break;
        ztfuzz::Require(s.length >= 1 && s.length <= count - pos, "a frame lies within the bytes");
        if (s.head == Dralo::kiss::Head::Frame) Decodeer(s.payload);
        pos += s.length;
    }
    Decodeer(Dralo::t_Bytes(bytes, bytes + count));
}
