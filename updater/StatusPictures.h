#pragma once

namespace ui {
class TImageList;
}

namespace updater {

// Adds the two status pictures of the grids, 16 by 16 pixels: image 0 (a red
// disc: not done) and image 1 (a green disc with a check: done), which is
// drawn over image 0.
void AddStatusPictures(ui::TImageList& images);

}  // namespace updater
