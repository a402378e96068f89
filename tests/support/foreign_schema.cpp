#include "tests/support/foreign_schema.h"

#include <google/protobuf/text_format.h>
#include <gtest/gtest.h>

#include "engine/io/file_utils.h"
#include "tests/support/paths.h"

namespace testkit {

namespace pb = google::protobuf;

ForeignSchema::ForeignSchema(const FieldChange& furtherChange) {
    pb::FileDescriptorSet set;
    set.ParseFromString(engine::readFile(packDir() / "protocol/protocol.pb"));
    for (auto& file : *set.mutable_file()) {
        for (auto& message : *file.mutable_message_type()) {
            // Backwards and from 2, so that the old numbers now mean other fields.
            int number = message.field_size() + 1;
            for (auto& field : *message.mutable_field()) {
                field.set_number(number--);
                if (furtherChange) furtherChange(field);
            }
        }
        files_.Add(file);
    }
    descriptorFile_ = set.SerializeAsString();
}

std::unique_ptr<pb::Message> ForeignSchema::create(const std::string& name) {
    return std::unique_ptr<pb::Message>(factory_.GetPrototype(pool_.FindMessageTypeByName("protocol." + name))->New());
}

std::string ForeignSchema::encode(const std::string& name, const std::string& text) {
    const auto message = create(name);
    EXPECT_TRUE(pb::TextFormat::ParseFromString(text, message.get())) << text;
    return message->SerializeAsString();
}

std::string ForeignSchema::decode(const std::string& name, const std::string& bytes) {
    const auto message = create(name);
    EXPECT_TRUE(message->ParseFromString(bytes));
    return message->ShortDebugString();
}

}  // namespace testkit
