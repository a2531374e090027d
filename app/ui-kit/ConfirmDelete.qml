// The confirmation of a destructive action over its host: a dimmed scrim (a click on it cancels)
// and a card with the question, what it costs, "Cancel" (Escape) and the destructive button
// (Return). Nothing is shown while the slot is empty.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Quillory.UiKit

Item {
    id: host
    property DeleteConfirmation slot
    anchors.fill: parent
    visible: opacity > 0
    opacity: slot && slot.presented ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: Tokens.reduceMotion ? 120 : 180; easing.type: Tokens.reduceMotion ? Easing.InOutQuad : Easing.OutQuad } }

    // The card takes the keyboard while it asks and gives it back when it goes.
    property Item returnFocusTo: null
    Connections {
        target: host.slot
        function onRequestChanged() {
            if (host.slot.presented) {
                if (!card.activeFocus) host.returnFocusTo = host.Window.activeFocusItem
                card.forceActiveFocus()
            } else if (card.activeFocus) {
                if (host.returnFocusTo) host.returnFocusTo.forceActiveFocus()
                else card.focus = false
                host.returnFocusTo = null
            }
        }
    }
    Rectangle {
        objectName: "scrim"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.45)
        MouseArea { anchors.fill: parent; onClicked: if (host.slot) host.slot.cancel() }
    }
    Rectangle {
        id: card
        objectName: "card"
        anchors.centerIn: parent
        width: Math.min(320, host.width - 40)
        height: content.implicitHeight + 32
        radius: 14
        color: Tokens.controlFill
        border.width: 1
        border.color: Tokens.hairline
        Accessible.role: Accessible.AlertMessage
        Accessible.name: host.slot ? host.slot.title : ""
        Keys.onEscapePressed: (event) => { event.accepted = host.slot.presented; host.slot.cancel() }
        Keys.onReturnPressed: (event) => { event.accepted = host.slot.presented; host.slot.confirm() }
        Keys.onEnterPressed: (event) => { event.accepted = host.slot.presented; host.slot.confirm() }
        MouseArea { anchors.fill: parent }

        Column {
            id: content
            x: 16
            y: 16
            width: card.width - 32
            spacing: 8
            Text {
                width: parent.width
                text: host.slot ? host.slot.title : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Tokens.appFont(13, Font.DemiBold)
                color: Tokens.ink
            }
            Text {
                width: parent.width
                text: host.slot ? host.slot.message : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Tokens.appFont(12, Font.Normal)
                color: Tokens.inkSecondary
            }
            Row {
                anchors.right: parent.right
                topPadding: 4
                spacing: 8
                BarButton {
                    objectName: "cancelButton"
                    kind: "outlined"
                    text: qsTranslate("Quillory", "Cancel")
                    onClicked: host.slot.cancel()
                }
                BarButton {
                    objectName: "confirmButton"
                    kind: "danger"
                    text: host.slot ? host.slot.confirmLabel : ""
                    onClicked: host.slot.confirm()
                }
            }
        }
    }
}
