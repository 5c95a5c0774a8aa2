#pragma once
// The pictures of the monitor summary page, painted when a panel is made:
// the Run New Scan button, the stars and cross of the scan status panel,
// the bullet of the links and the expand icons of the scan options box.
#include <QFont>
#include <QPixmap>
#include <QStringList>

// 160 x 44: "Run New Scan" beside a green circular arrow on a light ground.
QPixmap PaintRunScanPicture();
// The font of "Run New Scan", the width beside the arrow and its lines
// there: one, or more broken between words where one is too narrow.
QFont RunScanFont();
constexpr int kRunScanTextWidth = 110;
QStringList RunScanLines();
// 16 x 16: a small yellow star (a scanner that is on).
QPixmap PaintActiveStar();
// 16 x 16: a red cross (a scanner that is off).
QPixmap PaintInactiveCross();
// 32 x 32: the large yellow star before the count of scanners.
QPixmap PaintLargeStar();
// 8 x 8: a green double chevron.
QPixmap PaintBullet();
// 16 x 16: a green circle with an arrow down (bOpen false) or up.
QPixmap PaintExpandIcon(bool bOpen);
