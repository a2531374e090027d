// One line of text reporting work in progress: a soft highlight sweeps across the glyphs every
// 1.5 s. With Reduce Motion the text stays still.
import QtQuick
import Quillory.UiKit

Item {
    id: shimmer
    property string text
    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Text {
        id: label
        width: shimmer.width
        text: shimmer.text
        textFormat: Text.PlainText
        font: Tokens.appFont(13, Font.Medium)
        color: Tokens.inkTertiary
        maximumLineCount: 1
        elide: Text.ElideRight
    }

    // The band is half the text wide; at -0.6 it lies wholly left of the text, at 1.2 wholly right.
    Item {
        id: band
        property real phase: -0.6
        visible: !Tokens.reduceMotion
        x: label.width * phase
        width: label.width * 0.5
        height: label.height
        Repeater {
            model: [0.25, 0.55, 0.85, 0.55, 0.25]
            Item {
                required property real modelData
                required property int index
                x: band.width * index / 5
                width: band.width / 5
                height: band.height
                clip: true
                opacity: modelData
                Text {
                    x: -(band.x + parent.x)
                    width: label.width
                    text: label.text
                    textFormat: Text.PlainText
                    font: label.font
                    color: Tokens.primary
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }
        }
        NumberAnimation on phase {
            from: -0.6
            to: 1.2
            duration: 1500
            loops: Animation.Infinite
            running: band.visible && shimmer.visible
        }
    }
    clip: true
}
