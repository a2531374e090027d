// The "Model" card of an OpenRouter job: the chosen model (or "Choose a model", "Required"),
// which opens the picker, and while no OpenRouter key is there a row that opens the API keys
// page. A stale catalogue is loaded again when the card shows. The links push their pages
// through the window's `navigation`.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

CardSection {
    id: card
    property QtObject model
    property QtObject navigation: null
    title: qsTranslate("Quillory", "Model")
    footer: model ? model.explanation : ""
    onVisibleChanged: if (visible && model) model.appear()
    Component.onCompleted: if (visible && model) model.appear()

    component LinkRow: AbstractButton {
        id: link
        property string title
        property string subtitle
        property string symbol
        property color tileColor
        property string value
        Layout.fillWidth: true
        implicitHeight: linkRow.implicitHeight
        hoverEnabled: true
        Accessible.role: Accessible.Link
        Accessible.name: subtitle.length > 0 ? title + ", " + subtitle : title
        Accessible.description: value
        function accessiblePressAction() { if (link.enabled) link.clicked() }
        contentItem: PressableStyle {
            pressed: link.down
            implicitHeight: linkRow.implicitHeight
            SettingsRow {
                id: linkRow
                width: link.width
                title: link.title
                subtitle: link.subtitle
                icon: link.symbol
                tileStyle: "solid"
                tileColor: link.tileColor
                RowChevron { value: link.value }
            }
        }
    }

    LinkRow {
        objectName: "modelLink"
        title: card.model ? card.model.title : ""
        subtitle: card.model ? card.model.subtitle : ""
        symbol: "square.stack.3d.up.fill"
        tileColor: Tokens.violet
        value: card.model ? card.model.chevronValue : ""
        onClicked: if (card.navigation) card.navigation.push("openRouterModels", card.model.jobName)
    }
    RowDivider { visible: card.model && card.model.needsKey }
    LinkRow {
        objectName: "keyLink"
        visible: card.model && card.model.needsKey
        title: qsTranslate("Quillory", "Add your OpenRouter key")
        subtitle: qsTranslate("Quillory", "Needed before this model can run")
        symbol: "exclamationmark.triangle.fill"
        tileColor: Tokens.warning
        onClicked: if (card.navigation) card.navigation.push("api")
    }
}
