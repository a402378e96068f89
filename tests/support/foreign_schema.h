// Message definitions as another server might have them.
#pragma once

#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/descriptor_database.h>
#include <google/protobuf/dynamic_message.h>

#include <functional>

namespace testkit {

/// Our descriptor file with every field renumbered, and a peer's view of the bytes that uses none of the client's code.
class ForeignSchema {
public:
    using FieldChange = std::function<void(google::protobuf::FieldDescriptorProto&)>;

    explicit ForeignSchema(const FieldChange& furtherChange = {});

    const std::string& descriptorFile() const { return descriptorFile_; }

    /// Between a message's bytes and the text format; `name` is without its package.
    std::string encode(const std::string& name, const std::string& text);
    std::string decode(const std::string& name, const std::string& bytes);

private:
    std::unique_ptr<google::protobuf::Message> create(const std::string& name);

    std::string descriptorFile_;
    google::protobuf::SimpleDescriptorDatabase files_;
    google::protobuf::DescriptorPool pool_{&files_};
    google::protobuf::DynamicMessageFactory factory_;
};

}  // namespace testkit
