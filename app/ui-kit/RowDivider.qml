// The hairline between two settings rows.
import QtQuick
import Quillory.UiKit

Hairline {}
