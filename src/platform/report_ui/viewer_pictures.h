#pragma once
// The engine's built-in pictures that boxes and picture fields name by a negative index.

#include <QPixmap>

namespace report {

// The picture of `index` (kPictureTicked, kPictureUnticked) drawn `size` pixels square; a null
// pixmap for an index that names no built-in picture.
QPixmap builtin_picture(int index, int size = 13);

}  // namespace report
