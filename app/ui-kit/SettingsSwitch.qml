// The label-less switch of a settings row, bound to one Boolean property (`key`) of a view model
// (`target`). Turning it writes the property at once; the switch then shows the property again,
// so a write the model refuses (or turns back) springs back.
import QtQuick
import Quillory.UiKit

SettingsSwitchStyle {
    id: control
    property QtObject target
    property string key

    checked: control.target ? Boolean(control.target[control.key]) : false
    onToggled: {
        if (!control.target) return
        control.target[control.key] = control.checked
        control.checked = Qt.binding(function() { return control.target ? Boolean(control.target[control.key]) : false })
    }
}
