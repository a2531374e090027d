// The floating card of one media import over ImportCardModel: the file's name, a status line that
// follows the job's stage, a thin progress bar while the job runs, and one button that cancels a
// running import or dismisses a finished one.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

FloatingChrome {
    id: card
    required property QtObject model
    // ImportCardModel::StatusStyle
    readonly property int shimmerStatus: 0
    readonly property int successStatus: 1

    width: 320
    implicitWidth: 320
    implicitHeight: column.implicitHeight + 24
    radius: 13
    stroke: Tokens.primaryAt(card.model.strokeOpacity(Tokens.increaseContrast))

    ColumnLayout {
        id: column
        x: 12
        y: 12
        width: card.width - 24
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            Rectangle {
                objectName: "iconTile"
                implicitWidth: 30
                implicitHeight: 30
                radius: 8
                color: "transparent"
                border.width: 1
                border.color: Tokens.primaryAt(card.model.strokeOpacity(Tokens.increaseContrast))
                Symbol { anchors.centerIn: parent; name: "waveform"; size: 13; color: Tokens.inkSecondary }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "name"
                    Layout.fillWidth: true
                    text: card.model.name
                    textFormat: Text.PlainText
                    font: Tokens.appFont(13, Font.Medium)
                    color: Tokens.primary
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                ShimmerText {
                    objectName: "shimmerStatus"
                    Layout.fillWidth: true
                    visible: card.model.statusStyle === card.shimmerStatus
                    text: card.model.statusText
                }
                Text {
                    objectName: "plainStatus"
                    Layout.fillWidth: true
                    visible: card.model.statusStyle !== card.shimmerStatus
                    text: card.model.statusText
                    textFormat: Text.PlainText
                    font: Tokens.appFont(12, Font.Normal)
                    color: card.model.statusStyle === card.successStatus ? Tokens.success : Tokens.danger
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
            Item { implicitWidth: 6 }
            IconButton {
                objectName: "dismissButton"
                systemName: "xmark"
                size: 24
                help: card.model.buttonHelp
                onClicked: card.model.buttonClicked()
            }
        }

        Item {
            objectName: "progressBar"
            visible: card.model.showsProgress
            Layout.fillWidth: true
            implicitHeight: 3

            Rectangle {
                objectName: "progressTrack"
                anchors.fill: parent
                radius: 1.5
                color: Tokens.primaryAt(card.model.trackOpacity(Tokens.increaseContrast))
            }
            Rectangle {
                id: fill
                objectName: "progressFill"
                // The width the fill moves to; `width` follows it with an animation.
                readonly property real targetWidth: card.model.progress >= 0 ? card.model.fillWidth(parent.width) : 0
                width: targetWidth
                height: 3
                radius: 1.5
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Tokens.accentGradient[0] }
                    GradientStop { position: 0.5; color: Tokens.accentGradient[1] }
                    GradientStop { position: 1; color: Tokens.accentGradient[2] }
                }
                Behavior on width {
                    NumberAnimation {
                        duration: card.model.fillAnimationSeconds(Tokens.reduceMotion) * 1000
                        easing.type: Tokens.reduceMotion ? Easing.InOutQuad : Easing.BezierSpline
                        easing.bezierCurve: [0.16, 1, 0.3, 1, 1, 1]
                    }
                }
            }
        }
    }
}
