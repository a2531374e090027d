// A round orb in the AI gradient with a white highlight; while live it breathes.
import QtQuick
import Quillory.UiKit

Rectangle {
    id: orb
    property real size: 18
    property bool live: false
    width: size
    height: size
    radius: size / 2
    Accessible.ignored: true
    gradient: Gradient {
        GradientStop { position: 0; color: Tokens.accentGradient[0] }
        GradientStop { position: 0.55; color: Tokens.accentGradient[1] }
        GradientStop { position: 1; color: Tokens.accentGradient[2] }
    }
    Rectangle {
        x: orb.size * 0.22; y: orb.size * 0.16
        width: orb.size * 0.34; height: width; radius: width / 2
        color: Qt.rgba(1, 1, 1, 0.55)
    }
    SequentialAnimation on scale {
        running: orb.live && !Tokens.reduceMotion
        loops: Animation.Infinite
        NumberAnimation { from: 1; to: 0.9; duration: 800; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 0.9; to: 1; duration: 800; easing.type: Easing.InOutQuad }
    }
}
