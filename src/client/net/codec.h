// Turning messages into the bytes that the server expects, and back.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace google::protobuf {
class Message;
}

namespace morvex {

using Message = google::protobuf::Message;

/// Field numbers and number widths belong to the server. Where its descriptor file differs from our message
/// classes, fields are matched by name; one that either side lacks is left out.
class Codec {
public:
    /// Until descriptors are registered, our own definitions go on the wire.
    Codec();
    ~Codec();

    /// Takes a serialized descriptor set. Throws an `Error` that names the file when it is broken.
    void registerDescriptors(const std::string& descriptorSet, std::string_view fileName);
    /// Our own definitions go on the wire again.
    void forgetDescriptors();

    /// Throws when the descriptor file has no such message.
    std::string encode(const Message& message) const;
    [[nodiscard]] bool decode(const std::string& bytes, Message& message) const;

private:
    class Schema;
    std::unique_ptr<Schema> schema_;
};

/// "Login" for a `LoginRequest` or a `LoginResponse`.
std::string messageType(const Message& message);

}  // namespace morvex
