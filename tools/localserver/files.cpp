/*
 * Reads files whole and keeps protobuf records in them, replacing a record only once its new bytes
 * have been written and closed without error.
 */
#include "localserver/files.h"

#include <google/protobuf/message.h>

#include <fstream>
#include <sstream>

namespace localserver {

namespace fs = std::filesystem;

std::string readWhole(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream content;
    content << file.rdbuf();
    return std::move(content).str();
}

void loadRecord(const fs::path& path, google::protobuf::Message& record) {
    if (fs::exists(path) && !record.ParseFromString(readWhole(path))) {
        throw std::runtime_error(path.string() + " is broken");
    }
}

void saveRecord(const fs::path& path, const google::protobuf::Message& record) {
    const fs::path aside = path.string() + ".new";
    fs::create_directories(path.parent_path());
    std::ofstream file(aside, std::ios::binary);
    // Set before any content is written, so that the record is at no moment readable by others.
    if (file) fs::permissions(aside, fs::perms::owner_read | fs::perms::owner_write);
    file << record.SerializeAsString();
    // Closing flushes what is still buffered, so the check below also catches a late failure such
    // as a full disk.
    file.close();
    if (!file) throw std::runtime_error("cannot write " + aside.string());
    fs::rename(aside, path);
}

}  // namespace localserver
