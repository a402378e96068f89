// Text templates, mostly for SVG: formulas, conditions, loops and included fragments (see docs/resources.md).
#pragma once

#include "respack/core/expression.h"
#include "respack/core/sources.h"

namespace respack {

/// The game's named colours, which every template knows.
Parameters palette(Sources& sources);

/// The source file at `path`, filled with `parameters` laid over the palette.
std::string fillFile(Sources& sources, const std::string& path, const Parameters& parameters = {});

/// A template held in a text, filled with exactly `parameters`. It may include fragments from the art folder.
std::string fillText(Sources& sources, std::string_view text, const Parameters& parameters);

/// The file meant by a template's `name` (".svg" may be left out): in `folder` if it is there, else in art.
std::string findTemplate(Sources& sources, const std::string& folder, const std::string& name);

}  // namespace respack
