// The lord's past arena fights, newest first: won or lost, the opponent, how long ago and, in the ranking, the points.
#pragma once

#include "client/widgets/screen.h"
#include "proto/arena_data.pb.h"

namespace morvex {

class ArenaRecordPanel : public Screen {
public:
    enum class Mode { Ranking = 1, Ring = 2 };

    ArenaRecordPanel(const std::vector<protocol::ArenaRecordData>& records, Mode mode);

private:
    void createScrollView(const std::vector<protocol::ArenaRecordData>& records, Mode mode);
};

}  // namespace morvex
