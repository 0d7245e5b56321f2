// Plain drawn file pictures, for desktops without an icon theme: a manila
// folder and a page with a folded corner, drawn for the size asked.
// Platform code only.
#pragma once

class QImage;

namespace win {

QImage drawnFolderImage(int size);
QImage drawnPageImage(int size);

}  // namespace win
