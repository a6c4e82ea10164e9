#pragma once

#include <QPixmap>
#include <QString>

// What the About and licence windows show from the program's embedded resources.
namespace AboutResources {

// The licence agreement, as in the LICENSE file the program ships with.
QString licenseText();
QPixmap donationPicture();

} // namespace AboutResources
