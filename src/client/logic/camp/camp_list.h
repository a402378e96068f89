// The campaign's chapters, one page of stage buttons at a time.
#pragma once

#include "client/model/records.h"
#include "client/net/reply.h"
#include "client/widgets/screen.h"

namespace protocol {
class InitCampResponse;
}

namespace tables {
struct CampRow;
}

namespace morvex {

class CampList : public Screen {
public:
    /// Without a page it shows the furthest open chapter.
    explicit CampList(std::optional<int> page = {});

    /// Checks the lord's level, but not whether the stage is locked.
    void openPreDialog(int campId);
    void close() override;

private:
    void onInitCamp(const Reply<protocol::InitCampResponse>& reply);
    void turnPage(int by);
    void drawPage();
    void showChrome(bool shown);
    void drawStage(engine::Node& page, const tables::CampRow& stage);
    int furthestOpenChapter() const;
    int chapterToShow() const;
    void preloadMap();
    const CampRecord* recordOf(int campId) const;

    engine::Widget& root_;
    std::optional<int> pageIndex;
    std::vector<CampRecord> campData;
    int curCampId = 0;
};

}  // namespace morvex
