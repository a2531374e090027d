// The Software Update window's content: the release split while a release is offered, downloading,
// staged or just installed, else the status card. Return and Escape run the screen's default and
// cancel buttons. The window takes its size from this view.
import QtQuick
import Quillory.UiKit

FocusScope {
    id: root
    required property QtObject model
    implicitWidth: content.item ? content.item.implicitWidth : 420
    implicitHeight: content.item ? content.item.implicitHeight : 300
    focus: true
    Component.onCompleted: forceActiveFocus()

    Keys.onReturnPressed: root.model.defaultAction()
    Keys.onEnterPressed: root.model.defaultAction()
    Keys.onEscapePressed: root.model.cancelAction()

    Loader {
        id: content
        anchors.fill: parent
        sourceComponent: root.model.showsRelease ? split : status
    }
    Component {
        id: split
        ReleaseSplit { model: root.model }
    }
    Component {
        id: status
        StatusScreen { model: root.model }
    }
    FocusFrame {}
}
