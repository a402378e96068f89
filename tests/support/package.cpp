/*
 * Makes zip archives in memory and hex digests of them, using libzip and libsodium. An archive is
 * written to a temporary folder, which goes away on return, and read back as a string.
 */
#include "tests/support/package.h"

#include <fmt/format.h>
#include <sodium.h>
#include <zip.h>

#include <array>

#include "engine/io/file_utils.h"
#include "tests/support/temp_folder.h"

namespace testkit {

std::string zipOf(const std::map<std::string, std::string>& entries) {
    const TempFolder folder;
    const auto path = folder.path() / "package.zip";
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE, nullptr);
    for (const auto& [name, content] : entries) {
        // The last 0 leaves the buffer with the caller: libzip reads it later, so the entries must
        // stay alive until the archive is closed.
        zip_file_add(archive, name.c_str(), zip_source_buffer(archive, content.data(), content.size(), 0), 0);
    }
    // The file is written only now, so it can't be read any earlier.
    zip_close(archive);
    return engine::readFile(path);
}

std::string sha256Of(const std::string& bytes) {
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest;
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    // Two digits for each byte, with a leading zero: 10 becomes "0a", and 32 bytes give 64
    // characters.
    return fmt::format("{:02x}", fmt::join(digest, ""));
}

}  // namespace testkit
