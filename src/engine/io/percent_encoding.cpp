/*
 * Escapes bytes one by one and reverses that. Separators such as "=" and line breaks come out
 * escaped, which the line format of `Storage` relies on.
 */
#include "engine/io/percent_encoding.h"

#include <fmt/core.h>

#include <charconv>

namespace engine {
namespace {

bool needsNoEscape(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           std::string_view("-_.*").find(c) != std::string_view::npos;
}

}  // namespace

std::string percentEncode(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        if (needsNoEscape(c)) {
            text += c;
        } else {
            // "a b+" becomes "a+b%2B". The cast keeps bytes above 127 from being formatted as
            // negative numbers.
            text += c == ' ' ? "+" : fmt::format("%{:02X}", static_cast<unsigned char>(c));
        }
    }
    return text;
}

std::string percentDecode(std::string_view text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char byte = 0;
        const char* digits = text.data() + i + 1;
        // Both digits must exist and be consumed: "%41" gives "A", while "%4g" and a final "%4"
        // stay as they are.
        if (text[i] == '%' && i + 2 < text.size() && std::from_chars(digits, digits + 2, byte, 16).ptr == digits + 2) {
            bytes += static_cast<char>(byte);
            i += 2;
        } else {
            bytes += text[i] == '+' ? ' ' : text[i];
        }
    }
    return bytes;
}

}  // namespace engine
