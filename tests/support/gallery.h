// A scene with every kind of widget, in the game's look.
#pragma once

namespace testkit {

class EngineDriver;

void addGallery(EngineDriver& driver);

}  // namespace testkit
