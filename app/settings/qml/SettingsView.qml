// The settings window's content: the sidebar of sections and, beside it, the stack of pages of
// the selected section (its root page, then the pages pushed above it). Every page is given its
// view model as "model", whether it is its section's root, and the window's navigation.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

Rectangle {
    id: view
    required property QtObject navigation

    width: 940
    height: 680
    color: Tokens.canvas

    function pageProperties(model, isRoot) {
        return { "model": model, "isRoot": isRoot, "navigation": view.navigation }
    }

    // Shows the selected section's root page alone, fading in.
    function showSection() {
        stack.clear(StackView.Immediate)
        if (view.navigation.rootUrl.toString().length > 0)
            stack.push(view.navigation.rootUrl, pageProperties(view.navigation.rootModel, true), StackView.Immediate)
        fade.restart()
    }

    // Brings the stack in line with the navigation's path: pops what left it, pushes what joined.
    function syncPath() {
        const base = view.navigation.rootUrl.toString().length > 0 ? 1 : 0
        // StackView never pops its last page: without a root, clearing is the only way down.
        while (stack.depth - base > view.navigation.depth) {
            if (stack.depth === 1) stack.clear(StackView.Immediate)
            else stack.pop(StackView.Immediate)
        }
        for (let i = stack.depth - base; i < view.navigation.depth; ++i)
            stack.push(view.navigation.pageUrl(i), pageProperties(view.navigation.pageModel(i), false))
    }

    Connections {
        target: view.navigation
        function onSectionChanged() { view.showSection() }
        function onPathChanged() { view.syncPath() }
    }
    Component.onCompleted: { showSection(); syncPath() }

    SettingsSidebar {
        id: sidebar
        objectName: "sidebar"
        navigation: view.navigation
        width: 220
        anchors.top: parent.top
        anchors.bottom: parent.bottom
    }

    Rectangle {
        id: panel
        objectName: "contentPanel"
        anchors.left: sidebar.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.topMargin: 8
        anchors.rightMargin: 8
        anchors.bottomMargin: 8
        radius: 12
        color: Tokens.surfaceRaised
        clip: true

        StackView {
            id: stack
            objectName: "pageStack"
            anchors.fill: parent
            pushEnter: Transition {
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Tokens.reduceMotion ? 120 : 180; easing.type: Tokens.reduceMotion ? Easing.InOutQuad : Easing.OutQuad }
            }
            pushExit: Transition {}
            popEnter: Transition {}
            popExit: Transition {}
        }
        NumberAnimation {
            id: fade
            target: stack
            property: "opacity"
            from: 0
            to: 1
            duration: Tokens.reduceMotion ? 150 : 200
            easing.type: Tokens.reduceMotion ? Easing.InOutQuad : Easing.BezierSpline
            easing.bezierCurve: [0.16, 1, 0.3, 1, 1, 1]
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: "transparent"
            border.width: 1
            border.color: Tokens.primaryAt(Tokens.increaseContrast ? 0.22 : 0.08)
        }
    }

    FocusFrame {}
}
