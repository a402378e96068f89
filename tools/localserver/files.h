// The server's own files.
#pragma once

#include <filesystem>
#include <string>

namespace google::protobuf {
class Message;
}

namespace localserver {

/// Throws an error that names the file.
std::string readWhole(const std::filesystem::path& path);

/// Leaves the record empty when there is no such file yet; throws when the file is broken.
void loadRecord(const std::filesystem::path& path, google::protobuf::Message& record);

/// Writes aside and renames, so that a kill leaves the old record or the new. Only the user can read the file.
void saveRecord(const std::filesystem::path& path, const google::protobuf::Message& record);

}  // namespace localserver
