#include "qtview/pictures.h"

namespace lh::view {

std::span<const PictureSource> chartPictures() { return {}; }

}  // namespace lh::view
