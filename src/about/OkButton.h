#pragma once

namespace platform {
class CustomButton;
}

// The green "OK" button of the About and licence windows.
platform::CustomButton* newOkButton();
