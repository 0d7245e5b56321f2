// Events after which a Qt item view reads its model. The list and tree
// views flush their model's pending batch before each, so the view always
// sees the items as they are.
#pragma once

#include <QEvent>

namespace win {

bool isViewWork(QEvent::Type type);

}  // namespace win
