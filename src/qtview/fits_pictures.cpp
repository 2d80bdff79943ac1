#include "qtview/pictures.h"

namespace lh::view {

std::span<const PictureSource> fitsPictures() { return {}; }

}  // namespace lh::view
