// The confirmation of a destructive action. Inside the menu-bar panel (`isMenuBarPopover`) it is
// drawn over its host: a dimmed scrim (a click on it cancels) and a card with the question, what
// it costs, "Cancel" (Escape) and the destructive button (Return). Elsewhere it is the standard
// alert with the same two actions. Nothing is shown while the slot is empty.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Quillory.UiKit

Item {
    id: host
    property DeleteConfirmation slot
    property bool isMenuBarPopover: false
    readonly property bool presented: slot !== null && slot.presented
    anchors.fill: parent

    function showAlert() {
        const alert = alertLoader.item
        if (!alert) return
        if (presented) alert.open()
        else alert.close()
    }
    onPresentedChanged: showAlert()
    onIsMenuBarPopoverChanged: showAlert()
    Component.onCompleted: showAlert()

    Item {
        id: overlay
        anchors.fill: parent
        visible: opacity > 0
        opacity: host.isMenuBarPopover && host.presented ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Tokens.reduceMotion ? 120 : 180; easing.type: Tokens.reduceMotion ? Easing.InOutQuad : Easing.OutQuad } }

        // The card takes the keyboard while it asks and gives it back when it goes.
        property Item returnFocusTo: null
        Connections {
            target: host.slot
            enabled: host.isMenuBarPopover
            function onRequestChanged() {
                if (host.slot.presented) {
                    if (!card.activeFocus) overlay.returnFocusTo = host.Window.activeFocusItem
                    card.forceActiveFocus()
                } else if (card.activeFocus) {
                    if (overlay.returnFocusTo) overlay.returnFocusTo.forceActiveFocus()
                    else card.focus = false
                    overlay.returnFocusTo = null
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
                    font: Tokens.textScale, Tokens.textStyle("headline", Font.DemiBold)
                    color: Tokens.ink
                }
                Text {
                    width: parent.width
                    text: host.slot ? host.slot.message : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Tokens.textScale, Tokens.textStyle("subheadline")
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

    // The standard alert of an ordinary window: closing it in any way empties the slot, and only
    // the destructive button runs the action.
    Loader {
        id: alertLoader
        active: !host.isMenuBarPopover
        onLoaded: host.showAlert()
        sourceComponent: Dialog {
            id: alert
            objectName: "alert"
            parent: Overlay.overlay
            anchors.centerIn: parent
            width: Math.min(360, (parent ? parent.width : 360) - 40)
            modal: true
            padding: 16
            topPadding: 8
            closePolicy: Popup.CloseOnEscape
            Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.25) }
            title: host.slot ? host.slot.title : ""
            onClosed: if (host.slot) host.slot.cancel()
            background: Rectangle {
                radius: 14
                color: Tokens.controlFill
                border.width: 1
                border.color: Tokens.hairline
            }
            header: Text {
                padding: 16
                bottomPadding: 0
                text: alert.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Tokens.textScale, Tokens.textStyle("headline", Font.DemiBold)
                color: Tokens.ink
            }
            contentItem: Text {
                objectName: "alertMessage"
                Accessible.role: Accessible.AlertMessage
                Accessible.name: alert.title
                Accessible.description: text
                text: host.slot ? host.slot.message : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Tokens.textScale, Tokens.textStyle("body")
                color: Tokens.inkSecondary
            }
            footer: Item {
                implicitHeight: actions.implicitHeight + 16
                Row {
                    id: actions
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    spacing: 8
                    BarButton {
                        objectName: "alertCancelButton"
                        kind: "outlined"
                        text: qsTranslate("Quillory", "Cancel")
                        onClicked: host.slot.cancel()
                    }
                    BarButton {
                        objectName: "alertConfirmButton"
                        kind: "danger"
                        text: host.slot ? host.slot.confirmLabel : ""
                        onClicked: host.slot.confirm()
                    }
                }
            }
        }
    }
}
