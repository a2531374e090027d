// The status pill: a capsule 36 high with a live indicator, a title and an optional hint, at the
// bottom of a transparent window whose 24-point margin below and beside it holds its shadow. A
// title too long for one line (a failure that says what to do) wraps, up to six lines, and the
// capsule grows upwards into the room the window keeps above it, so that no message is cut short.
// Centred for the bottom of the screen, at the bottom leading corner beside a caret.
import QtQuick
import Quillory.UiKit

Item {
    id: root
    property var model
    readonly property var status: model ? model.status : null
    readonly property string phase: model ? model.displayPhase : "idle"
    width: 568
    height: 168

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: 24

        // The shadow: a soft, darker capsule under the pill, 4 down.
        Rectangle {
            x: pill.x
            y: pill.y + 4
            width: pill.width
            height: pill.height
            radius: pill.radius
            color: "black"
            opacity: Tokens.dark ? 0.45 : 0.12
            layer.enabled: true
        }
        Rectangle {
            id: pill
            objectName: "pill"
            x: root.model && root.model.atCaret ? 0 : (inner.width - width) / 2
            y: inner.height - height
            height: Math.max(36, content.height + 12)
            width: Math.min(content.implicitWidth + 9 + 14, inner.width)
            // A capsule while it holds one line; taller, its ends stay as round as the capsule's.
            radius: Math.min(height, 36) / 2
            color: !(root.model && root.model.alert) ? Tokens.controlFill
                 : Tokens.dark ? Qt.rgba(0.16, 0.07, 0.07, 1) : Qt.rgba(1.0, 0.95, 0.95, 1)
            border.width: 1
            border.color: root.model && root.model.alert ? Qt.rgba(Tokens.danger.r, Tokens.danger.g, Tokens.danger.b, 0.35)
                                                         : Tokens.primaryAt(Tokens.strokeOpacity)
            Accessible.role: Accessible.StatusBar
            Accessible.name: title.text + (subtitle.visible ? ", " + subtitle.text : "")

            Row {
                id: content
                x: 9
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10

                Item {
                    visible: root.phase === "recording"
                    width: 18; height: 18
                    anchors.verticalCenter: parent.verticalCenter
                    LiveDot {
                        anchors.centerIn: parent
                        size: 8
                        active: root.status ? !root.status.isPaused : false
                    }
                }
                LevelBars {
                    visible: root.phase === "recording"
                    anchors.verticalCenter: parent.verticalCenter
                    level: root.status ? root.status.level : 0
                    paused: root.status ? root.status.isPaused : false
                    count: 11
                    barHeight: 18
                }
                Item {
                    visible: root.phase === "transcribing"
                    width: 18; height: 18
                    anchors.verticalCenter: parent.verticalCenter
                    AISpinner { anchors.centerIn: parent; size: 16; lineWidth: 2.5 }
                }
                Rectangle {
                    objectName: "badge"
                    visible: root.model ? root.model.badgeSymbol.length > 0 : false
                    width: 18; height: 18; radius: 9
                    anchors.verticalCenter: parent.verticalCenter
                    color: root.model && root.model.badgeTint === "success" ? Tokens.success : Tokens.warning
                    Symbol {
                        anchors.centerIn: parent
                        name: root.model ? root.model.badgeSymbol : ""
                        size: 10
                        color: Qt.rgba(0, 0, 0, 0.85)
                    }
                }
                Text {
                    id: title
                    objectName: "title"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.model ? root.model.title : ""
                    textFormat: Text.PlainText
                    font: Tokens.appFont(13, Font.Medium, root.phase === "recording")
                    color: Tokens.ink
                    wrapMode: Text.WordWrap
                    maximumLineCount: 6
                    elide: Text.ElideRight
                    width: Math.min(implicitWidth, 440)
                }
                Text {
                    id: subtitle
                    objectName: "subtitle"
                    visible: text.length > 0
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.model ? root.model.subtitle : ""
                    textFormat: Text.PlainText
                    font: Tokens.appFont(12, Font.Normal)
                    color: Tokens.inkTertiary
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    width: Math.min(implicitWidth, 240)
                }
            }
        }
    }
}
