-- The message box: a veil over the screen, a panel with a title band, the message kind's picture
-- ("image") beside six text lines, the game's head ("icon") in the band, and the buttons "ok" and
-- "cancel" (the box hides "cancel" when it has no caption). The box's window function fills the
-- texts and pictures before it shows.

GetScript():LoadFile(filename("{StaticPath}/gui/gui_parts.lua"))
local P = gui_parts
local sheet, uv, text = P.sheet, P.uv, P.text

function FillWindow(wnd)
	wnd:SetActive(true)
	wnd:SetModal(true)

	-- The veil: the dark inside of the list box, stretched over the screen.
	local veil = cImageCtrl(wnd, "veil")
	veil:SetTexture(sheet)
	uv(veil, 144, 16, 32, 32, 256, 128, 0)
	veil:SetPos(0, 0, 0)
	veil:SetSize(800, 600, 0)

	P.panel(wnd, 130, 150, 540, 300)

	local icon = cImageCtrl(wnd, "icon")
	icon:SetTexture("icon_head")
	icon:SetPos(144, 406, 0)
	icon:SetSize(36, 36, 0)

	local title = cLabelSysCtrl(wnd, "title")
	text(title, 13, 18)
	title:SetAlign(cAlign.Left + cAlign.Middle)
	title:SetColor(0.85, 0.92, 1.0)
	title:SetPos(190, 410, 0)
	title:SetSize(460, 30, 0)
	title:SetText("")

	local image = cImageCtrl(wnd, "image")
	image:SetTexture("icon_info")
	image:SetPos(156, 286, 0)
	image:SetSize(80, 80, 0)

	-- Six lines, the first at the top: the longest message, the congratulation, has six.
	for i = 0, 5 do
		local line = cLabelSysCtrl(wnd, "line" .. i)
		text(line, 10, 14)
		line:SetAlign(cAlign.Left + cAlign.Middle)
		line:SetColor(0.95, 0.95, 1.0)
		line:SetPos(256, 370 - i * 24, 0)
		line:SetSize(400, 22, 0)
		line:SetText("")
	end

	P.button(wnd, "ok", "ok", 250, 170)
	P.button(wnd, "cancel", "cancel", 420, 170)
end
