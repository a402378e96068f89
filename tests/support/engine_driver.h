// A driver with an engine of its own and no game: an empty scene, and the resource pack to fill it from.
#pragma once

#include "engine/io/file_utils.h"
#include "tests/support/driver.h"
#include "tests/support/paths.h"
#include "tests/support/temp_folder.h"

namespace testkit {

class EngineDriver : public Driver {
public:
    EngineDriver() {
        director_.files().addSearchPath("res");
        director_.files().addSearchPath(packDir());
        director_.replaceScene(std::make_shared<engine::Scene>());
    }

    /// A resource of the test's own, found before those of the pack.
    void addResource(const std::string& name, std::string_view content) const { folder_.write("res/" + name, content); }
    void addPicture(const std::string& name, const engine::Image& image) const {
        addResource(name, "");
        image.savePng(folder_.path() / "res" / name);
    }
    /// A picture of one colour.
    void addPicture(const std::string& name, int width, int height, engine::Pixel color = {255, 255, 255, 255}) const {
        addPicture(name, {width, height, engine::Pixels(size_t(width) * height, color)});
    }

private:
    TempFolder folder_;
    engine::Director director_{
        {.installFolder = folder_.path(), .writableFolder = folder_.path() / "data", .font = "GUI/UI/fzzy.TTF"}};
};

}  // namespace testkit
