#pragma once
// Links of the network map drawn one pixel wide straight into the picture's
// memory. A frame of 5,000 devices draws about 3 million pixels of links,
// mostly on long diagonals, where the painter spends some 20 ns a pixel and
// this walk about one.
#include <QImage>
#include <QPoint>

// The line from a to b, both ends included, in rgb on an image of format
// RGB32 (or ARGB32 for an opaque colour), by Bresenham's walk; the pixels
// outside the image are skipped.
void DrawThinLine(QImage& image, QPoint a, QPoint b, QRgb rgb);
