// The settings window's content: the sidebar of sections and, beside it, the stack of pages of
// the selected section (its root page, then the pages pushed above it). Every page is given its
// view model as "model", whether it is its section's root, and the window's navigation. Each
// section shown keeps its own stack with its root page while the window lives, hidden while
// another section shows, so that coming back to it builds nothing. Once the window is up, the
// root pages of the other sections are made ahead, one at a time and in the gaps between frames,
// into hidden stacks of the view (so they go with it); selecting a section whose page is still
// being made finishes it at once.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

Rectangle {
    id: view
    required property QtObject navigation
    // The selected section's stack.
    property StackView stack: null
    property var stacks: ({})
    // The section being made ahead: its name, its hidden stack, its page's component and incubator.
    property var ahead: null

    width: 940
    height: 680
    color: Tokens.canvas

    function pageProperties(model, isRoot) {
        return { "model": model, "isRoot": isRoot, "navigation": view.navigation }
    }

    // Makes the root page of the next listed section that has no stack yet, asynchronously.
    function makeNextAhead() {
        if (ahead !== null)
            return
        for (const section of view.navigation.sections) {
            if (stacks[section.id])
                continue
            const root = view.navigation.prepareRoot(section.id)
            if (!root.url)
                continue
            const job = { "name": section.id, "model": root.model, "incubator": null,
                          "stack": stackComponent.createObject(panel, { "objectName": "pageStack-" + section.id, "visible": false }),
                          "component": Qt.createComponent(root.url, Component.Asynchronous) }
            job.loaded = () => incubateAhead(job)
            ahead = job
            if (job.component.status === Component.Loading)
                job.component.statusChanged.connect(job.loaded)
            else
                incubateAhead(job)
            return
        }
    }

    function incubateAhead(job) {
        if (ahead !== job || job.component.status === Component.Loading)
            return
        if (job.component.status !== Component.Ready) {
            console.warn(job.component.errorString())
            dropAhead()
            return
        }
        job.incubator = job.component.incubateObject(job.stack, pageProperties(job.model, true), Qt.Asynchronous)
        if (job.incubator.status === Component.Loading)
            job.incubator.onStatusChanged = status => finishAhead(job)
        else
            finishAhead(job)
    }

    // Puts the page made ahead into its stack, and goes on with the next section.
    function finishAhead(job) {
        if (ahead !== job || job.incubator.status === Component.Loading)
            return
        if (job.incubator.status !== Component.Ready) {
            dropAhead()
            return
        }
        job.stack.push(job.incubator.object, {}, StackView.Immediate)
        stacks[job.name] = job.stack
        ahead = null
        Qt.callLater(makeNextAhead)
    }

    // Gives up the section being made ahead (its page failed, or it is needed at once).
    function dropAhead() {
        const job = ahead
        ahead = null
        if (job.incubator !== null && job.incubator.object)
            job.incubator.object.destroy()
        job.stack.destroy()
        Qt.callLater(makeNextAhead)
    }

    // Shows the selected section's stack, made with its root page the first time.
    function showSection() {
        const name = view.navigation.section
        if (ahead !== null && ahead.name === name) {
            if (ahead.incubator !== null)
                ahead.incubator.forceCompletion()
            if (ahead !== null)  // its component is still being compiled
                dropAhead()
        }
        let next = stacks[name]
        if (!next) {
            next = stackComponent.createObject(panel, { "objectName": "pageStack-" + name })
            if (view.navigation.rootUrl.toString().length > 0)
                next.push(view.navigation.rootUrl, pageProperties(view.navigation.rootModel, true), StackView.Immediate)
            stacks[name] = next
        }
        // Another section's stack replaces the shown one with a fade; the window's first section
        // is simply there, drawn with the window's first frame.
        const replaces = stack !== null && stack !== next
        if (replaces)
            stack.visible = false
        next.visible = true
        stack = next
        if (replaces)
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
    Component.onCompleted: { showSection(); syncPath(); Qt.callLater(makeNextAhead) }
    // A page still being made ahead is left unfinished, and goes with its stack; what reports on
    // it no longer calls back into the view.
    Component.onDestruction: {
        if (ahead === null)
            return
        ahead.component.statusChanged.disconnect(ahead.loaded)
        if (ahead.incubator !== null)
            ahead.incubator.onStatusChanged = status => {}
        ahead = null
    }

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
