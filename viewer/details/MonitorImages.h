#pragma once
// The pictures of the monitor's lists, painted once when the page is made:
// the state icons, the level bars (normal and on a selected row) and the
// "more" tag of devices with several addresses.
#include <QColor>
#include <QPixmap>

#include <vector>

namespace monitor_look {

inline const QColor kTick {0, 150, 0};          // active, up
inline const QColor kExclamation {240, 140, 0}; // warning (not used by the lists)
inline const QColor kCross {210, 0, 0};         // inactive, down
inline const QColor kQuestion {128, 128, 128};  // unmanaged or unknown
inline const QColor kMoreTag {190, 0, 170};
// The filled segments of the level bars, from "Low" to "Severe".
inline const QColor kSegments[5] = {{255, 214, 0}, {255, 170, 0}, {255, 120, 0}, {240, 60, 0}, {210, 0, 0}};

} // namespace monitor_look

// 16 x 16: 0 tick, 1 exclamation mark, 2 cross, 3 question mark.
std::vector<QPixmap> PaintStateImages();
// 69 x 13: 0 "None" to 5 "Severe", a five-segment bar with the level's word;
// bSelected paints them for the selection band.
std::vector<QPixmap> PaintLevelImages(bool bSelected);
// 29 x 14: one rounded tag with the word "more".
std::vector<QPixmap> PaintMoreImages();
