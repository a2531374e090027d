// The settings window's content: the sidebar of sections and, beside it, the stack of pages of
// the selected section (its root page, then the pages pushed above it). Every page is given its
// view model as "model", whether it is its section's root, and the window's navigation. Each
// section shown keeps its own stack with its root page while the window lives, hidden while
// another section shows, so that coming back to it builds nothing.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

Rectangle {
    id: view
    required property QtObject navigation
    // The selected section's stack.
    property StackView stack: null
    property var stacks: ({})

    width: 940
    height: 680
    color: Tokens.canvas

    function pageProperties(model, isRoot) {
        return { "model": model, "isRoot": isRoot, "navigation": view.navigation }
    }

    // Shows the selected section's stack, made with its root page the first time, fading in.
    function showSection() {
        const name = view.navigation.section
        let next = stacks[name]
        if (!next) {
            next = stackComponent.createObject(panel, { "objectName": "pageStack-" + name })
            if (view.navigation.rootUrl.toString().length > 0)
                next.push(view.navigation.rootUrl, pageProperties(view.navigation.rootModel, true), StackView.Immediate)
            stacks[name] = next
        }
        if (stack !== null && stack !== next)
            stack.visible = false
        next.visible = true
        stack = next
        fade.restart()
    }

    // Brings the stack in line with the navigation's path: pops what left it, pushes what joined.
    function syncPath() {
        if (stack === null)
            return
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

    Component {
        id: stackComponent
        StackView {
            anchors.fill: parent
            pushEnter: Transition {
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Tokens.reduceMotion ? 120 : 180; easing.type: Tokens.reduceMotion ? Easing.InOutQuad : Easing.OutQuad }
            }
            pushExit: Transition {}
            popEnter: Transition {}
            popExit: Transition {}
        }
    }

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

        NumberAnimation {
            id: fade
            target: view.stack
            property: "opacity"
            from: 0
            to: 1
            duration: Tokens.reduceMotion ? 150 : 200
            easing.type: Tokens.reduceMotion ? Easing.InOutQuad : Easing.BezierSpline
            easing.bezierCurve: [0.16, 1, 0.3, 1, 1, 1]
        }
        Rectangle {
            z: 1  // over the stacks
            anchors.fill: parent
            radius: 12
            color: "transparent"
            border.width: 1
            border.color: Tokens.primaryAt(Tokens.increaseContrast ? 0.22 : 0.08)
        }
    }

    FocusFrame {}
}
