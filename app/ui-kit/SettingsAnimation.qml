// The animation with which a settings page applies a change of a setting (a moved check mark, a
// row that comes or goes): a short ease-in-out when the desktop asks for reduced motion, read at
// each change, else a quick, well-damped ease-out.
import QtQuick
import Quillory.UiKit

NumberAnimation {
    duration: Tokens.reduceMotion ? 200 : 340
    easing.type: Tokens.reduceMotion ? Easing.InOutQuad : Easing.OutCubic
}
