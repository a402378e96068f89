#include "rules/frame.h"

namespace rules {

std::string toFrame(std::string_view envelope) {
    std::string frame;
    frame.reserve(kFrameLengthBytes + envelope.size());
    for (const int shift : {24, 16, 8, 0}) frame += static_cast<char>(envelope.size() >> shift);
    return frame.append(envelope);
}

std::size_t frameLength(std::string_view lengthField) {
    std::size_t length = 0;
    for (const unsigned char byte : lengthField.substr(0, kFrameLengthBytes)) length = length << 8 | byte;
    return length;
}

}  // namespace rules
