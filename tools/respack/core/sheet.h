// Packs many pictures into one, with the list of where each lies.
#pragma once

#include "respack/core/generator.h"
#include "respack/core/image.h"

namespace respack {

class Sheet {
public:
    /// Throws if the name is taken.
    void add(const std::string& name, Image image);

    /// Writes `path`.png and `path`.plist.
    void write(Workshop& workshop, const std::string& path) const;
    /// Writes `path`.png and `path`.fnt, for frames that are named by their character.
    void writeFont(Workshop& workshop, const std::string& path, int lineHeight) const;

private:
    /// Writes the picture and returns the list's lines.
    std::string writePicture(Workshop& workshop, const std::string& path) const;

    std::map<std::string, Image> frames_;
};

/// `text` as it may stand in an XML attribute or element.
std::string escapeXml(std::string_view text);

}  // namespace respack
